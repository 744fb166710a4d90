// GoogleTest's main for wasm programs under node. A test that waits suspends main, and the status
// main would return later reaches nobody: exit() hands it to node. Should the program stay
// suspended with nothing left that could wake it, node would end quietly with status 0; that
// counts as a failure here.
#include <cstdlib>
#include <emscripten.h>
#include <gtest/gtest.h>

namespace {

// clang-format off
EM_JS(void, fail_when_stranded, (), {
    process.on('beforeExit', function() {
        console.error('the program is suspended and nothing is left to wake it');
        process.exit(3);
    });
});
// clang-format on

} // namespace

int main(int argc, char **argv)
{
    fail_when_stranded();
    testing::InitGoogleTest(&argc, argv);
    std::exit(RUN_ALL_TESTS());
}
