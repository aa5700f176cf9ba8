/*
 * Puts the plug-in's editor in a window that does not own it; teardown detaches it from the window
 * before deleting it.
 */
#include "HostEditorWindow.h"

HostEditorWindow::HostEditorWindow (juce::AudioPluginInstance& plugin)
    : editor (plugin.createEditorIfNeeded())
{
    window.setContentNonOwned (editor.get(), true);
    window.setVisible (true);
    settle();
}

HostEditorWindow::~HostEditorWindow()
{
    window.clearContentComponent();
    editor.reset();
}

void HostEditorWindow::settle()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
}
