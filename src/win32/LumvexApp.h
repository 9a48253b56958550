#pragma once
// The application: the common controls, then the main dialog until it ends.

// What a process does before it makes any of the window's controls: the
// common controls' classes and the find dialog's message. The program, its
// window tests and its window benchmark all start so.
void PrepareWindowControls();

class CLumvexApp {
public:
    // Returns false: the program ends when the main dialog does.
    bool InitInstance();
};
