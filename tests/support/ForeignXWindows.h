#pragma once

struct _XDisplay;

/** Does to a program's window what a window manager or another program does, through an X
    connection of its own: unmaps it (as minimising does) and maps it again, or lays a window of
    its own over the whole screen and takes it away. Every request reaches the server before the
    call returns.
*/
class ForeignXWindows
{
public:
    ForeignXWindows();
    ~ForeignXWindows();

    bool isConnected() const noexcept { return display != nullptr; }

    void unmap (void* nativeWindow);
    void map (void* nativeWindow);
    void coverScreen();
    void uncoverScreen();

private:
    _XDisplay* display = nullptr;
    unsigned long cover = 0;

    ForeignXWindows (const ForeignXWindows&) = delete;
    ForeignXWindows& operator= (const ForeignXWindows&) = delete;
};
