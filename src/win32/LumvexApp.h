#pragma once
// The application: the common controls, then the main dialog until it ends.

class CLumvexApp {
public:
    // Returns false: the program ends when the main dialog does.
    bool InitInstance();
};
