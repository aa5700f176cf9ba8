/*
 * Holds one pushed hint and removes it from its manager when released, destroyed or overwritten.
 * Moving passes ownership and leaves the source empty, so each hint is removed at most once.
 */
#include "ui/editor/HintToken.h"

#include "ui/editor/HintManager.h"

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

    // The hint is removed only while the shared flag still reads true.
    if (alive != nullptr && alive->load())
        manager->removeHint (id);

    manager = nullptr;
    alive.reset();
}
