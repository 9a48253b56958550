# The table of resource language names, written at build time by
# tools/language-names, a program of the build machine linked to its ICU.
# Every build compiles the same table in, the cross builds too: they build the
# program with the build machine's compiler through ExternalProject, so the
# Windows targets need no ICU of their own.
# Sets LUMVEX_LANGUAGE_NAMES_SOURCE to the generated source.
set(LUMVEX_LANGUAGE_NAMES_SOURCE ${CMAKE_BINARY_DIR}/generated/LanguageNameTable.cpp)
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(LUMVEX_LANGUAGE_NAMES_DIR ${CMAKE_BINARY_DIR}/host-language-names)
  set(LUMVEX_LANGUAGE_NAMES_TOOL ${LUMVEX_LANGUAGE_NAMES_DIR}/bin/lumvex-language-names)
  # No toolchain file and no cross compiler: the host's defaults.
  ExternalProject_Add(lumvex_language_names_host
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/tools/language-names
    BINARY_DIR ${LUMVEX_LANGUAGE_NAMES_DIR}/build
    INSTALL_DIR ${LUMVEX_LANGUAGE_NAMES_DIR}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
    BUILD_BYPRODUCTS ${LUMVEX_LANGUAGE_NAMES_TOOL})
  set(LUMVEX_LANGUAGE_NAMES_DEPENDS lumvex_language_names_host)
else()
  add_subdirectory(tools/language-names)
  set(LUMVEX_LANGUAGE_NAMES_TOOL $<TARGET_FILE:lumvex-language-names>)
  set(LUMVEX_LANGUAGE_NAMES_DEPENDS lumvex-language-names)
endif()
add_custom_command(OUTPUT ${LUMVEX_LANGUAGE_NAMES_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${LUMVEX_LANGUAGE_NAMES_TOOL} ${LUMVEX_LANGUAGE_NAMES_SOURCE}
  DEPENDS ${LUMVEX_LANGUAGE_NAMES_DEPENDS}
  COMMENT "Writing the language names from ICU"
  VERBATIM)
