# The warnings every target of this project compiles with. Only our own code is
# compiled here: the libraries we use come as packages whose headers CMake
# includes as system headers, where these warnings stay quiet.
option(LUMVEX_WERROR "Treat warnings as errors (scripts/test turns this on)" OFF)

set(LUMVEX_WARNING_FLAGS
  -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wpedantic)
if(LUMVEX_WERROR)
  list(APPEND LUMVEX_WARNING_FLAGS -Werror)
endif()
# Each of our targets takes them itself, so third-party code built in this
# tree (GoogleTest in the cross builds) keeps its own.
function(lumvex_warnings target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:C,CXX>:${LUMVEX_WARNING_FLAGS}>)
endfunction()
