#pragma once

#include <atomic>
#include <memory>

class HintManager;

/** Keeps one hint of a HintManager registered: releasing the token (or destroying it, or
    move-assigning another token to it) removes the hint. A token may outlive its manager;
    it then only empties itself. Message thread only.
*/
class HintToken
{
public:
    HintToken() = default;
    HintToken (HintManager& manager, int id, std::shared_ptr<std::atomic<bool>> alive) noexcept;
    ~HintToken();

    HintToken (HintToken&&) noexcept;
    HintToken& operator= (HintToken&&);

    HintToken (const HintToken&) = delete;
    HintToken& operator= (const HintToken&) = delete;

    /** Removes the hint (when the manager still exists) and leaves the token empty. */
    void release();

    bool isEmpty() const noexcept { return manager == nullptr; }

private:
    HintManager* manager = nullptr;
    int id = 0;
    std::shared_ptr<std::atomic<bool>> alive;
};
