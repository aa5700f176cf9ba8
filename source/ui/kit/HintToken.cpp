#include "ui/kit/HintToken.h"

#include "ui/kit/HintManager.h"

#include <utility>

HintToken::HintToken (HintManager& owner, int hintId, std::shared_ptr<std::atomic<bool>> flag) noexcept
    : manager (&owner), id (hintId), alive (std::move (flag))
{
}

HintToken::~HintToken()
{
    release();
}

HintToken::HintToken (HintToken&& other) noexcept
    : manager (std::exchange (other.manager, nullptr)), id (other.id), alive (std::move (other.alive))
{
}

HintToken& HintToken::operator= (HintToken&& other)
{
    if (this != &other)
    {
        release();
        manager = std::exchange (other.manager, nullptr);
        id = other.id;
        alive = std::move (other.alive);
    }

    return *this;
}

void HintToken::release()
{
    if (manager == nullptr)
        return;

    // Emptied before the listener hears of it, so that a listener which hands this token a
    // new hint keeps that one.
    auto* const owner = std::exchange (manager, nullptr);
    const auto flag = std::move (alive);

    if (flag != nullptr && flag->load())
        owner->removeHint (id);
}
