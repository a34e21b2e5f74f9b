// The intro story's pages: three page texts in English, Vietnamese and Japanese, and the
// four background frames (three pages and the one behind the closing conversation). Page 1
// ends with the placeholder "#", which stands for the hero's name. Texts are UTF-8 in NFC.
#pragma once

/// Number of story pages.
constexpr int kIntroPageCount = 3;

/// The page texts by page: English, Vietnamese and Japanese.
extern const char* const introStringEn[kIntroPageCount];
extern const char* const introStringVi[kIntroPageCount];
extern const char* const introStringJp[kIntroPageCount];
/// The backgrounds of pages 0..2, then the one behind the intro conversation.
extern const char* const introBackGroundFile[kIntroPageCount + 1];

/// Page p (0..2) in the language of index lang: 1 Vietnamese, 2 Japanese, any other English.
const char* introPage(int page, int lang);
