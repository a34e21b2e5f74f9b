/*
 * Keeps the story's page texts in three arrays, one for each language, beside the background
 * names, and picks a text by page and language. The arrays share one page index, so a page added
 * to one needs its counterpart in the others.
 */
#include "game/frontend/IntroItemPages.h"

const char* const introStringEn[kIntroPageCount] = {
    "The people suffered under the greed of the mandarins.",
    "Then a young hero rose up and slew the cruel mandarins. His name was #",
    "Charged with murder, the hero was hunted by the court. "
    "To force him to give himself up, the court arrested his mother. Now he sets out to rescue her from her cell.",
};

const char* const introStringVi[kIntroPageCount] = {
    "Dân lành sống lầm than dưới ách cai trị của lũ quan tham ác.",
    "Rồi một người anh hùng đứng lên diệt trừ bọn quan tham. Người anh hùng ấy tên là #",
    "Bị triều đình buộc tội giết người, người anh hùng bị truy lùng khắp nơi. "
    "Để ép chàng ra đầu thú, triều đình đã bắt giam mẹ của chàng. Giờ đây, chàng lên đường giải cứu mẹ già.",
};

const char* const introStringJp[kIntroPageCount] = {
    "人々は強欲な役人たちの悪政に長く苦しんでいた。",
    "そこへ、一人の若き英雄が現れ、役人たちを討った。その名は#",
    "英雄は人殺しの罪に問われ、王の兵に追われる身となった。"
    "王家は彼を自首させようと、年老いたその母を捕らえて牢に入れた。英雄は母を救い出すため、ただ一人で旅立った。",
};

const char* const introBackGroundFile[kIntroPageCount + 1] = {"canh1.jpg", "canh2.jpg", "canh3.png", "canh4bg.png"};

const char* introPage(int page, int lang) {
    // A page outside 0..2 gives an empty string, not null. Page 3, the closing conversation, thus
    // has a background in the table above but no text here.
    if (page < 0 || page >= kIntroPageCount) return "";
    if (lang == 1) return introStringVi[page];
    if (lang == 2) return introStringJp[page];
    return introStringEn[page];
}
