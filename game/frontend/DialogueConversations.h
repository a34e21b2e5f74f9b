// The story's conversation tables: for each conversation its lines in English, Vietnamese
// and Japanese (all three the same length), who speaks each line (1 the old master, 2 the
// hero) and the two portraits shown for the whole conversation. Built into the program and
// never changed. Texts are UTF-8 in NFC.
#pragma once
#include <span>

#include "game/frontend/Dialogue.h"

struct DialogueConversation {
    /// The lines by language: 0 English, 1 Vietnamese, 2 Japanese.
    std::span<const char* const> lines[3];
    /// The speaker of each line, 1 or 2.
    std::span<const int> speakers;
    /// The portrait frame of speaker 1 and of speaker 2.
    const char* portrait1;
    const char* portrait2;

    /// The number of lines.
    int size() const { return static_cast<int>(speakers.size()); }
};

/// The conversation of a kind: number is the lose conversation (1..4) for Lose and the
/// level (1..6) for Pass, and is not used for Win and Intro. Null for any other number.
const DialogueConversation* dialogueConversation(Dialogue::DialogType kind, int number);
