# The headers every test file reads, compiled once per suite instead of once
# per file: GoogleTest and the standard library's most used. Only the tests:
# the programs compile as a user builds them.
function(quarnel_test_headers target)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <functional> <sstream> <string> <vector>)
endfunction()
