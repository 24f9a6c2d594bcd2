# Settings every target of ours shares: strict warnings and explicit byte/text conversions.
function(pinmarq_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror
    # Clang (the sanitizer and fuzzing builds): the translation tables join a key and its text
    # literal on purpose.
    $<$<CXX_COMPILER_ID:Clang>:-Wno-string-concatenation>)
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER)
endfunction()

# A GoogleTest executable registered with ctest; test data paths come in as compile definitions.
function(pinmarq_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  pinmarq_settings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} pinmarq_testsupport GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
