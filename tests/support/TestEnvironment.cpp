// Linked into every test program: sets the environment that the tests rely
// on before any test runs.
#include <cstdlib>
#include <string>

namespace {

struct TestEnvironment {
    TestEnvironment()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("RAVLIN_TEST_DATA", RAVLIN_TEST_DATA_DEFAULT, 0);
        setenv("RAVLIN_STUB_DIR", RAVLIN_STUB_DIR_DEFAULT, 1);
        const char *path = getenv("PATH");
        std::string p = RAVLIN_STUB_DIR_DEFAULT;
        if (path && *path)
            p += std::string(":") + path;
        setenv("PATH", p.c_str(), 1);
    }
};

TestEnvironment environment;

} // namespace
