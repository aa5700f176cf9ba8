/*
 * Folds a run of changes into one onEnd call through a restartable timer.
 */
#include "ui/views/GestureEnd.h"

void GestureEnd::changed()
{
    pending = true;
    startTimer (quietSpell);
}

void GestureEnd::end()
{
    stopTimer();

    if (! pending)
        return;

    pending = false;

    if (onEnd)
        onEnd();
}
