// One row of the high-score table: the rank, name and score texts, all empty at first.
#pragma once
#include <string>

#include "engine/base/Ref.h"

class UserDetail : public engine::Ref {
public:
    /// A new row holding the three texts (autoreleased).
    static UserDetail* create(const std::string& rank, const std::string& name, const std::string& score);
    ~UserDetail() override = default;

    /// The rank text.
    virtual std::string getRank() const;
    /// Sets the rank text.
    virtual void setRank(std::string rank);
    /// The name text.
    virtual std::string getName() const;
    /// Sets the name text.
    virtual void setName(std::string name);
    /// The score text.
    virtual std::string getScore() const;
    /// Sets the score text.
    virtual void setScore(std::string score);

protected:
    UserDetail() = default;

private:
    std::string rank;
    std::string name;
    std::string score;
};
