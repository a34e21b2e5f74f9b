/*
 * Keeps the story's conversations as constant tables and looks one up by dialogue kind and number.
 * A conversation is three parallel text arrays (English, Vietnamese, Japanese), one array naming
 * the speaker of each line, and a portrait file for each of the two speakers. The
 * DialogueConversation rows near the end tie these pieces together, and dialogueConversation hands
 * out a pointer to a row, or null when no row fits. Nothing is built or changed at run time, so
 * lookups share no mutable state and need no set-up call first.
 */
#include "game/frontend/DialogueConversations.h"

namespace {

// Every conversation opens with speaker 1. Only the first element of each portrait array
// is used: one portrait per speaker for the whole conversation.

// Intro
constexpr const char* en_IntroConversation[] = {
    "Your mother has been arrested by the court! Go now, rescue her and bring her home safely.",
    "I will go at once, Master. I promise I will bring my mother back!",
};
// Line i here must say the same thing, by the same speaker, as line i in the English and Japanese
// arrays, because one speaker array serves all three languages. A line added, removed or moved in
// one language has to be changed in the other two and in introIndex as well.
constexpr const char* vi_IntroConversation[] = {
    "Mẹ con đã bị triều đình bắt đi rồi! Con hãy lên đường ngay, cứu mẹ và đưa mẹ về nhà bình an.",
    "Con sẽ đi ngay, thưa sư phụ. Con hứa sẽ đưa mẹ trở về!",
};
// The typewriter in Dialogue cuts text by UTF-8 code points, so these literals must reach it as
// UTF-8: this source has to be saved and compiled in that encoding. The first three characters
// here take nine bytes, yet count as three typing steps.
constexpr const char* jp_IntroConversation[] = {
    "お前の母上が王の兵に捕らえられた！今すぐ行って、母上を救い出すのだ。",
    "すぐに行きます、師匠。必ず母を連れて帰ります！",
};
// Speaker of each line, 1 or 2, in line order: {1, 2} gives the first line to speaker 1 and the
// reply to speaker 2. The array needs exactly one entry for each text line.
constexpr int introIndex[] = {1, 2};
constexpr const char* IntroConversationCharactor1[] = {"OngNoi1.png"};
constexpr const char* IntroConversationCharactor2[] = {"ninjaNoi1.png"};

// Win
constexpr const char* en_WinConversation[] = {
    "Well done! You have rescued your mother. The whole village is proud of you.",
    "Thank you, Master. Without your teaching I could never have done it.",
    "Go home now and train hard. Evil never stays asleep for long.",
    "When the time comes, I will call on you for a new mission.",
};
constexpr const char* vi_WinConversation[] = {
    "Giỏi lắm! Con đã cứu được mẹ rồi. Cả làng đều tự hào về con.",
    "Con cảm ơn sư phụ. Không có sư phụ dạy dỗ, con đã không thể làm được.",
    "Giờ con hãy về nhà và chăm chỉ luyện tập. Cái ác chẳng bao giờ ngủ yên được lâu.",
    "Khi thời cơ đến, ta sẽ lại giao cho con một nhiệm vụ mới.",
};
constexpr const char* jp_WinConversation[] = {
    "よくやった！母上を救い出したな。村の皆がお前を誇りに思っている。",
    "ありがとうございます、師匠。師匠の教えがなければできませんでした。",
    "さあ家に帰って修行に励め。悪はいつまでも眠ってはおらぬ。",
    "時が来たら、また新たな使命を授けよう。",
};
// Speaker 2 says only the second line, the thanks; speaker 1 has the other three. This is the one
// conversation that speaker 1 also closes, so the last line can't be assumed to belong to speaker
// 2.
constexpr int winIndex[] = {1, 2, 1, 1};
constexpr const char* WinConversationCharactor1[] = {"OngNoi1.png"};
// Speaker 2 has a different portrait here from the one used in all the other conversations.
constexpr const char* WinConversationCharactor2[] = {"canh-cuoi.png"};

// Lose1
constexpr const char* en_LoseConversation1[] = {
    "You are not strong enough yet. Train more and try again!",
    "Yes, Thank you!",
};
constexpr const char* vi_LoseConversation1[] = {
    "Con vẫn chưa đủ mạnh. Hãy luyện tập thêm rồi thử lại nhé!",
    "Vâng, con cảm ơn sư phụ!",
};
// The reply is the same in all four Lose conversations, but each keeps its own copy, so rewording
// it means editing four arrays per language.
constexpr const char* jp_LoseConversation1[] = {
    "お前はまだ力が足りぬ。もっと修行して、もう一度挑め！",
    "はい、ありがとうございます！",
};
constexpr int loseIndex1[] = {1, 2};
// In the numbered sets the first digit of the suffix is the speaker and the second the
// conversation: 11 and 21 are speakers 1 and 2 of Lose1, while 12 is speaker 1 of Lose2. Swapping
// 12 and 21 would still compile and would show the wrong portrait.
constexpr const char* LoseConversationCharactor11[] = {"OngNoi1.png"};
constexpr const char* LoseConversationCharactor21[] = {"ninjaNoi1.png"};

// Lose2
constexpr const char* en_LoseConversation2[] = {
    "Better armour keeps you alive longer. Upgrade yours in the shop before you go back.",
    "Yes, Thank you!",
};
constexpr const char* vi_LoseConversation2[] = {
    "Áo giáp tốt hơn sẽ giúp con trụ được lâu hơn. Hãy nâng cấp áo giáp ở cửa hàng trước khi quay lại.",
    "Vâng, con cảm ơn sư phụ!",
};
constexpr const char* jp_LoseConversation2[] = {
    "良い鎧があれば、それだけ長く戦える。戻る前にショップで鎧を強化するのだ。",
    "はい、ありがとうございます！",
};
// The advice differs by conversation: Lose1 is general, Lose2 is about armour, Lose3 about special
// skills and Lose4 about the weapon. Whoever picks the number therefore picks the advice.
constexpr int loseIndex2[] = {1, 2};
constexpr const char* LoseConversationCharactor12[] = {"OngNoi1.png"};
constexpr const char* LoseConversationCharactor22[] = {"ninjaNoi1.png"};

// Lose3
constexpr const char* en_LoseConversation3[] = {
    "Your special skills are too weak. Upgrade them in the shop; they can turn the tide of battle.",
    "Yes, Thank you!",
};
constexpr const char* vi_LoseConversation3[] = {
    "Kỹ năng đặc biệt của con còn yếu quá. Hãy nâng cấp ở cửa hàng để xoay chuyển cục diện trận chiến.",
    "Vâng, con cảm ơn sư phụ!",
};
constexpr const char* jp_LoseConversation3[] = {
    "お前の必殺技はまだ弱い。ショップで強化すれば、戦いの流れが変わるぞ。",
    "はい、ありがとうございます！",
};
constexpr int loseIndex3[] = {1, 2};
constexpr const char* LoseConversationCharactor13[] = {"OngNoi1.png"};
constexpr const char* LoseConversationCharactor23[] = {"ninjaNoi1.png"};

// Lose4
constexpr const char* en_LoseConversation4[] = {
    "Your weapon does too little harm. Upgrade it in the shop and strike harder!",
    "Yes, Thank you!",
};
constexpr const char* vi_LoseConversation4[] = {
    "Vũ khí của con gây sát thương quá ít. Hãy nâng cấp ở cửa hàng và ra đòn mạnh hơn!",
    "Vâng, con cảm ơn sư phụ!",
};
constexpr const char* jp_LoseConversation4[] = {
    "お前の武器では威力が足りぬ。ショップで強化して、もっと強く打て！",
    "はい、ありがとうございます！",
};
constexpr int loseIndex4[] = {1, 2};
constexpr const char* LoseConversationCharactor14[] = {"OngNoi1.png"};
constexpr const char* LoseConversationCharactor24[] = {"ninjaNoi1.png"};

// Pass1
constexpr const char* en_PassConversation1[] = {
    "Well fought! But your mother is no longer here. The soldiers have taken her to the Spider Forest.",
    "The spiders there are tough. A better weapon from the shop will help you.",
    "I understand. I am on my way!",
};
constexpr const char* vi_PassConversation1[] = {
    "Đánh hay lắm! Nhưng mẹ con không còn ở đây nữa. Bọn lính đã giải mẹ con đến Rừng Nhện.",
    "Lũ nhện ở đó rất lì đòn. Hãy mua một vũ khí tốt hơn ở cửa hàng để đối phó với chúng.",
    "Con hiểu rồi. Con lên đường ngay!",
};
constexpr const char* jp_PassConversation1[] = {
    "見事だ！だが母上はもうここにはいない。兵士たちが蜘蛛の森へ連れて行った。",
    "そこの蜘蛛はしぶとい。ショップで新しい武器を手に入れれば役に立つぞ。",
    "わかりました。すぐに向かいます！",
};
// Speaker 1 has two lines in a row before speaker 2 answers, so a step to the next line does not
// always change the speaker.
constexpr int passIndex1[] = {1, 1, 2};
constexpr const char* PassConversationCharactor11[] = {"OngNoi1.png"};
constexpr const char* PassConversationCharactor21[] = {"ninjaNoi1.png"};

// Pass2
constexpr const char* en_PassConversation2[] = {
    "Your mother was taken across the Bandit Pass, home to robbers and wolves. Upgrade your armour first.",
    "Yes, I will be careful!",
};
constexpr const char* vi_PassConversation2[] = {
    "Mẹ con đã bị giải qua Đèo Thảo Khấu, nơi bọn cướp và bầy sói hoành hành. Hãy nâng cấp áo giáp trước đã.",
    "Vâng, con sẽ cẩn thận!",
};
constexpr const char* jp_PassConversation2[] = {
    "母上は、盗賊と狼がはびこる山賊峠の向こうへ連れて行かれた。先に鎧を強化しておけ。",
    "はい、気をつけます！",
};
// This Pass conversation has two lines where the other five have three, so code must not assume
// one length for the whole kind.
constexpr int passIndex2[] = {1, 2};
constexpr const char* PassConversationCharactor12[] = {"OngNoi1.png"};
constexpr const char* PassConversationCharactor22[] = {"ninjaNoi1.png"};

// Pass3
constexpr const char* en_PassConversation3[] = {
    "You crossed the pass! But the soldiers have taken your mother to the General's Fortress.",
    "The fortress is full of guards. Upgrade your special skills to clear them all at once.",
    "Then I will storm the fortress!",
};
constexpr const char* vi_PassConversation3[] = {
    "Con đã vượt đèo! Nhưng bọn lính đã đưa mẹ con đến Pháo Đài Tướng Quân.",
    "Lính canh ở đó rất đông. Hãy nâng cấp kỹ năng đặc biệt để quét sạch bọn chúng một lượt.",
    "Vậy con sẽ tấn công pháo đài!",
};
constexpr const char* jp_PassConversation3[] = {
    "峠を越えたな！だが兵士たちは母上を将軍の砦へ連れて行った。",
    "砦には守備兵が多い。必殺技を強化して、一気に片付けるのだ。",
    "では、砦に攻め込みます！",
};
// The first line takes up the crossing that Pass2 sent the player to, and each Pass text names the
// next place. The texts make sense only in numeric order.
constexpr int passIndex3[] = {1, 1, 2};
constexpr const char* PassConversationCharactor13[] = {"OngNoi1.png"};
constexpr const char* PassConversationCharactor23[] = {"ninjaNoi1.png"};

// Pass4
constexpr const char* en_PassConversation4[] = {
    "The general has fallen, yet your mother was carried off to the Dragon Cave in the mountains.",
    "Snakes, rats and bats fill the dark. A stronger weapon will serve you well.",
    "No darkness will stop me!",
};
constexpr const char* vi_PassConversation4[] = {
    "Tên tướng quân đã bị hạ, nhưng mẹ con lại bị đưa đến Hang Rồng trong núi sâu.",
    "Rắn, chuột và dơi đầy rẫy trong bóng tối. Một vũ khí mạnh hơn sẽ giúp ích cho con.",
    "Không bóng tối nào cản được con!",
};
constexpr const char* jp_PassConversation4[] = {
    "将軍は倒れたが、母上は山奥の竜の洞窟へ連れ去られた。",
    "暗闇には蛇や鼠や蝙蝠がひしめく。強い武器が役に立つだろう。",
    "闇など恐れません！",
};
constexpr int passIndex4[] = {1, 1, 2};
constexpr const char* PassConversationCharactor14[] = {"OngNoi1.png"};
constexpr const char* PassConversationCharactor24[] = {"ninjaNoi1.png"};

// Pass5
constexpr const char* en_PassConversation5[] = {
    "You beat the dragon! Now your mother is held in the Royal Palace, guarded by the Fox Spirit.",
    "Her phoenix burns all it touches. Upgrade your armour before you face her.",
    "I will get through, whatever it takes!",
};
constexpr const char* vi_PassConversation5[] = {
    "Con đã hạ được rồng! Giờ mẹ con bị giam trong Hoàng Cung, do Hồ Ly Tinh canh giữ.",
    "Con phượng hoàng của ả thiêu rụi mọi thứ nó chạm vào. Hãy nâng cấp áo giáp trước khi đối đầu với ả.",
    "Dù thế nào con cũng sẽ vượt qua!",
};
constexpr const char* jp_PassConversation5[] = {
    "竜を倒したな！今、母上は妖狐が守る王宮に囚われている。",
    "妖狐の鳳凰は触れるものすべてを焼く。戦う前に鎧を強化しておけ。",
    "何があっても、必ず突破します！",
};
constexpr int passIndex5[] = {1, 1, 2};
constexpr const char* PassConversationCharactor15[] = {"OngNoi1.png"};
constexpr const char* PassConversationCharactor25[] = {"ninjaNoi1.png"};

// Pass6
constexpr const char* en_PassConversation6[] = {
    "The Fox Spirit is beaten, but your mother is locked in the Royal Prison, guarded by the Great Dragon.",
    "This is the last battle. Upgrade your special skills as far as you can.",
    "Mother, wait for me. I am coming!",
};
constexpr const char* vi_PassConversation6[] = {
    "Hồ Ly Tinh đã bị hạ, nhưng mẹ con bị nhốt trong Ngục Hoàng Gia, do Rồng Lớn canh giữ.",
    "Đây là trận chiến cuối cùng. Hãy nâng cấp kỹ năng đặc biệt hết mức có thể.",
    "Mẹ ơi, chờ con nhé. Con đến đây!",
};
constexpr const char* jp_PassConversation6[] = {
    "妖狐は倒れたが、母上は大竜が守る王家の牢獄に閉じ込められている。",
    "これが最後の戦いだ。必殺技をできる限り強化しておけ。",
    "母上、待っていてください。今行きます！",
};
constexpr int passIndex6[] = {1, 1, 2};
constexpr const char* PassConversationCharactor16[] = {"OngNoi1.png"};
constexpr const char* PassConversationCharactor26[] = {"ninjaNoi1.png"};

// The position inside the inner braces is all that marks a language: English, Vietnamese,
// Japanese. The order must be the same in all the rows, since a swapped pair compiles and shows
// the wrong language.
constexpr DialogueConversation kIntro = {{en_IntroConversation, vi_IntroConversation, jp_IntroConversation},
                                         introIndex, IntroConversationCharactor1[0], IntroConversationCharactor2[0]};
constexpr DialogueConversation kWin = {{en_WinConversation, vi_WinConversation, jp_WinConversation},
                                       winIndex, WinConversationCharactor1[0], WinConversationCharactor2[0]};
// Row order fixes the numbering: row 0 is conversation 1 and row 3 is conversation 4. Inserting a
// row in the middle would renumber those after it and change which advice a given number brings.
constexpr DialogueConversation kLose[] = {
    {{en_LoseConversation1, vi_LoseConversation1, jp_LoseConversation1},
     loseIndex1, LoseConversationCharactor11[0], LoseConversationCharactor21[0]},
    {{en_LoseConversation2, vi_LoseConversation2, jp_LoseConversation2},
     loseIndex2, LoseConversationCharactor12[0], LoseConversationCharactor22[0]},
    {{en_LoseConversation3, vi_LoseConversation3, jp_LoseConversation3},
     loseIndex3, LoseConversationCharactor13[0], LoseConversationCharactor23[0]},
    {{en_LoseConversation4, vi_LoseConversation4, jp_LoseConversation4},
     loseIndex4, LoseConversationCharactor14[0], LoseConversationCharactor24[0]},
};
// One row per level, in level order, starting with level 1 at row 0. A row must take its texts,
// speaker array and portraits from the same set, because nothing checks that they belong together.
constexpr DialogueConversation kPass[] = {
    {{en_PassConversation1, vi_PassConversation1, jp_PassConversation1},
     passIndex1, PassConversationCharactor11[0], PassConversationCharactor21[0]},
    {{en_PassConversation2, vi_PassConversation2, jp_PassConversation2},
     passIndex2, PassConversationCharactor12[0], PassConversationCharactor22[0]},
    {{en_PassConversation3, vi_PassConversation3, jp_PassConversation3},
     passIndex3, PassConversationCharactor13[0], PassConversationCharactor23[0]},
    {{en_PassConversation4, vi_PassConversation4, jp_PassConversation4},
     passIndex4, PassConversationCharactor14[0], PassConversationCharactor24[0]},
    {{en_PassConversation5, vi_PassConversation5, jp_PassConversation5},
     passIndex5, PassConversationCharactor15[0], PassConversationCharactor25[0]},
    {{en_PassConversation6, vi_PassConversation6, jp_PassConversation6},
     passIndex6, PassConversationCharactor16[0], PassConversationCharactor26[0]},
};

}  // namespace

// The result points into constant tables that last as long as the program, so the caller may keep
// it but must not free it. It has to be tested for null before use, as an unknown kind or an
// out-of-range number gives no conversation.
const DialogueConversation* dialogueConversation(Dialogue::DialogType kind, int number) {
    switch (kind) {
        // Win and Intro have a single conversation each, so number is ignored for them and any
        // value will do.
        case Dialogue::DialogType::Win: return &kWin;
        case Dialogue::DialogType::Intro: return &kIntro;
        // Numbers count from 1 and the array from 0: 4 gives kLose[3], while 0 and 5 give null.
        // The range is tested before the subtraction is used as an index. The bound 4 is written
        // by hand and must follow the number of rows in kLose, or a new row stays out of reach and
        // a removed one is read past the end.
        case Dialogue::DialogType::Lose: return number >= 1 && number <= 4 ? &kLose[number - 1] : nullptr;
        // The number is the level here: 6 gives kPass[5], the talk before the last battle, and 7
        // gives null. The bound 6 must likewise match the rows of kPass.
        case Dialogue::DialogType::Pass: return number >= 1 && number <= 6 ? &kPass[number - 1] : nullptr;
    }
    // Reached only when kind holds a value outside the four enumerators, which a cast from int can
    // produce. With no default case in the switch, compilers can warn when a new kind is added
    // without a case.
    return nullptr;
}
