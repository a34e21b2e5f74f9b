/*
 * Makes high-score rows and gives access to their texts, which are stored as they come, with no
 * parsing or check.
 */
#include "game/frontend/UserDetail.h"

UserDetail* UserDetail::create(const std::string& rank, const std::string& name, const std::string& score) {
    auto* row = new UserDetail();
    row->setName(name);
    row->setRank(rank);
    row->setScore(score);
    // A caller that keeps the row must retain it before the pool is next drained.
    row->autorelease();
    return row;
}

std::string UserDetail::getRank() const { return rank; }
void UserDetail::setRank(std::string text) { rank = std::move(text); }
std::string UserDetail::getName() const { return name; }
void UserDetail::setName(std::string text) { name = std::move(text); }
std::string UserDetail::getScore() const { return score; }
void UserDetail::setScore(std::string text) { score = std::move(text); }
