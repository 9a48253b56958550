#pragma once
// The application object: runs the main window modally and ends with it.

class CLumvexApp {
public:
    // Runs the main dialog to its end; false, since no loop of our own follows.
    bool InitInstance();
};
