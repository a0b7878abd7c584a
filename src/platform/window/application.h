#pragma once
// The toolkit's application object and event loop, behind the layer.
namespace win {

// Thrown to stop a handler at once when the program ends (the runtime's End); the layer's
// dispatch swallows it silently.
struct ProgramEnd {};

// Creates the application (on the platform QT_QPA_PLATFORM names) and installs the toolkit
// backend, once; windows created before it stay headless.
void useQt();
bool usingQt();
// Creates a GUI application on the offscreen platform, whatever the environment names, for a
// program that draws pictures (metafiles need one) but shows no window; once, and only when no
// application exists.
void useOffscreenGui();
// Runs the event loop until quitEventLoop(); returns its code.
int runEventLoop();
void quitEventLoop(int code);
bool eventLoopRunning();
// Lets pending events and posted messages run once.
void processEvents();

} // namespace win
