/* The DLL the test target imports from: its import address table then holds
   the loader's addresses of these two functions. */

__declspec(dllexport) int LumvexTargetAnswer(void) {
    return 42;
}

__declspec(dllexport) int LumvexTargetTwice(int nValue) {
    return 2 * nValue;
}
