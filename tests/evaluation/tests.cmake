# tests of evaluation
schaubild_test(evaluation_tests LABEL quick
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EvaluatorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GuardedTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NumberTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LimitsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DifferentialTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReferenceEval.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParsedDifferentialTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExactTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextWalker.cpp)

# A locale with a decimal comma for the C library, where localedef can build one.
find_program(SCHAUBILD_LOCALEDEF localedef)
if(SCHAUBILD_LOCALEDEF)
  set(comma_locales ${CMAKE_CURRENT_BINARY_DIR}/locales)
  if(NOT EXISTS ${comma_locales}/de_DE.UTF-8)
    file(MAKE_DIRECTORY ${comma_locales})
    execute_process(COMMAND ${SCHAUBILD_LOCALEDEF} -i de_DE -f UTF-8 ${comma_locales}/de_DE.UTF-8
                    OUTPUT_QUIET ERROR_QUIET)
  endif()
  if(EXISTS ${comma_locales}/de_DE.UTF-8)
    set_tests_properties(evaluation_tests PROPERTIES ENVIRONMENT "LOCPATH=${comma_locales}")
  endif()
endif()

# The fuzzer is built by clang directly, with its own sanitized copy of the Qt-free libraries,
# and runs for SCHAUBILD_FUZZ_SECONDS (the environment variable of that name overrides it for
# one run); any crash, hang (-timeout) or sanitizer report fails the test. Its corpus grows
# in the build folder.
set(SCHAUBILD_FUZZ_SECONDS 30 CACHE STRING "How long the fuzz test runs, in seconds")
if(SCHAUBILD_FUZZ)
  find_program(SCHAUBILD_CLANGXX NAMES clang++ clang++-14)
  if(SCHAUBILD_CLANGXX)
    set(fuzz_dir ${CMAKE_CURRENT_BINARY_DIR}/evaluation_fuzz)
    set(fuzz_exe ${fuzz_dir}/evaluation_fuzzer)
    # The sources of the two libraries as their folders list them, and every header beside them.
    set(fuzz_sources "")
    set(fuzz_headers ${CMAKE_CURRENT_LIST_DIR}/ReferenceEval.h ${CMAKE_CURRENT_SOURCE_DIR}/support/RecordingCanvas.h)
    foreach(lib schaubild_eval schaubild_core)
      get_target_property(lib_sources ${lib} SOURCES)
      get_target_property(lib_dir ${lib} SOURCE_DIR)
      foreach(source IN LISTS lib_sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${lib_dir} NORMALIZE)
        if(source MATCHES "\\.cpp$")
          list(APPEND fuzz_sources ${source})
          cmake_path(GET source PARENT_PATH source_dir)
          file(GLOB dir_headers CONFIGURE_DEPENDS ${source_dir}/*.h)
          list(APPEND fuzz_headers ${dir_headers})
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES fuzz_headers)
    list(APPEND fuzz_sources ${CMAKE_CURRENT_LIST_DIR}/ReferenceEval.cpp ${CMAKE_CURRENT_LIST_DIR}/TextWalker.cpp
      ${CMAKE_CURRENT_LIST_DIR}/FuzzEvaluator.cpp)
    add_custom_command(
      OUTPUT ${fuzz_exe}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${fuzz_dir}
      COMMAND ${SCHAUBILD_CLANGXX} -std=c++20 -O1 -g
              -fsanitize=fuzzer,address,undefined,float-cast-overflow -fno-sanitize-recover=all
              -I${CMAKE_SOURCE_DIR} -I${CMAKE_CURRENT_SOURCE_DIR} ${fuzz_sources} -o ${fuzz_exe}
      DEPENDS ${fuzz_sources} ${fuzz_headers} ${CMAKE_CURRENT_LIST_DIR}/TextWalker.h
      COMMENT "Building the evaluation fuzzer with clang"
      VERBATIM)
    add_custom_target(evaluation_fuzzer ALL DEPENDS ${fuzz_exe})

    # Seeds: a first byte for x and the decimal mark, then a term or a plot line.
    set(fuzz_seeds ${fuzz_dir}/seeds)
    file(MAKE_DIRECTORY ${fuzz_seeds})
    set(seed_index 0)
    foreach(seed
        "1/3*x^3-3*x" "x/(x+1)/(x-1)" "1/50*exp(abs(x))*sin(Pi/2*x)" "tan(Pi*x)"
        "3*(x/2+1/3-int(x/2+1/3))" "x/(x-6)/(x-8) + 5" "sin(x)  - x*cos(x)" "-x^2 [-1;1]"
        "Kreis 1,5 2 1/20" "Strecke 1 2 3 4" "(x+1" "x)" "2^3^2" "ln(0)+1/0" "1.000,5"
        "as_(1e3000)" "sqrt(x)+round(x)" "6/2:3" "2*-3" "rou(-2,7)")
      math(EXPR seed_index "${seed_index} + 1")
      file(WRITE ${fuzz_seeds}/seed${seed_index} " ${seed}")
    endforeach()
    # Terms beyond the evaluator's length and nesting limits.
    string(REPEAT "x+" 2600 long_sum)
    string(REPEAT "(" 2600 open_parens)
    string(REPEAT ")" 2600 close_parens)
    file(WRITE ${fuzz_seeds}/long1 " ${long_sum}1")
    file(WRITE ${fuzz_seeds}/long2 " ${open_parens}x${close_parens}")
    # The other targets: "@" a list file, "P" code page 1252 or UTF-8, "`" scale texts and a
    # plot line for the renderer, "p" a term and two start values for the secant step.
    string(ASCII 13 cr)
    string(ASCII 128 129 183 228 252 cp_high)
    foreach(seed
        "@x^2${cr}\nsin(x)\n${cr}cos(x)${cr}${cr}\n\n" "@-1/x [1;5,5]${cr}" "@a${cr}\nb"
        "P${cp_high}" "Pf(x)= 1/3*x^3 Menü · Größe €"
        "`1\n1\n0\n0\nx^2" "`1/90\n0,5\n7\n-6\nsin(x) [-1;1]" "`1E300\n1E-300\n1E4000\n0\n1/x"
        "`0\n-1\nx\n\nKreis 1 2 3" "`1/2\n2\n0\n0\nStrecke 1 2 3 4" "b1\n1\n0\n0\nx^3"
        "px^2 - 3\n1\n2" "r1/8*x^4-2*x^2-x+1\n-0,1\n1" "tsin(x)  - x*cos(x)\n13\n15"
        "px^2\n-1\n1" "pln(x)\n-1\n2" "p1E300*x\n1E300\n-1E300")
      math(EXPR seed_index "${seed_index} + 1")
      file(WRITE ${fuzz_seeds}/seed${seed_index} "${seed}")
    endforeach()
    # The analysis: 0x86 a term, LEx and x0 for the special points; 0x8E the same with a plot
    # line; 0x90 (0x91 with a decimal point) a term, von, bis and Schritt for the table.
    string(ASCII 134 points)
    string(ASCII 142 line_points)
    string(ASCII 144 table)
    string(ASCII 145 table_point)
    foreach(seed
        "${points}1/3*x^3-3*x\n1\n0" "${points}x/(x+1)/(x-1)\n1/2\n1" "${points}sin(x)\n1/90\n0"
        "${points}x^4-2*x^2\n1E300\n0" "${points}tan(Pi*x)\n4\n0,25" "${line_points}-x^2+1 [-1;0,5]\n1\n0"
        "${line_points}sqrt(x)-1\n1\n4" "${line_points}Kreis 1 2 3\n1\n0"
        "${table}x^2\n-3\n3\n1" "${table}1/x\n-1\n1\n0,1" "${table_point}ln(x)\n0\n2\n0.25"
        "${table}x\n1E4000\n1E4000\n1" "${table}sin(x)\n0\n1\n1/3")
      math(EXPR seed_index "${seed_index} + 1")
      file(WRITE ${fuzz_seeds}/seed${seed_index} "${seed}")
    endforeach()

    set(fuzz_dict ${fuzz_dir}/terms.dict)
    file(WRITE ${fuzz_dict} "")
    foreach(word lg ln lb sin cos si_ atn asn acs at_ as_ ac_ co_ tan ta_ abs exp wur int rou
                 sqrt round Pi x Kreis Strecke 1e4932 99999 100001 "1,5" "0.5")
      file(APPEND ${fuzz_dict} "\"${word}\"\n")
    endforeach()
    # Line ends, bytes of the code page's upper half and UTF-8 sequences, escaped for libFuzzer.
    foreach(word "\\x0d\\x0a" "\\x0d" "\\x0a" "\\x00" "\\x80" "\\x81" "\\x9f" "\\xb7"
                 "\\xc3\\xa4" "\\xe2\\x82\\xac" "\\xc2\\x81" "\\xf0\\x9f\\x98\\x80" "\\xed\\xa0\\x80")
      file(APPEND ${fuzz_dict} "\"${word}\"\n")
    endforeach()

    math(EXPR fuzz_timeout "${SCHAUBILD_FUZZ_SECONDS} + 90")
    schaubild_command_test(evaluation_fuzz LABEL fuzz TIMEOUT ${fuzz_timeout}
      COMMAND sh -c "mkdir -p corpus && exec \"$0\" corpus \"$1\" -dict=\"$2\" -max_total_time=\"\${SCHAUBILD_FUZZ_SECONDS:-$3}\" -max_len=8192 -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=./"
              ${fuzz_exe} ${fuzz_seeds} ${fuzz_dict} ${SCHAUBILD_FUZZ_SECONDS}
      WORKING_DIRECTORY ${fuzz_dir})
  else()
    message(STATUS "clang++ not found: the evaluation fuzzer is not built")
  endif()
endif()
