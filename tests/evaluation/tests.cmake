# tests of evaluation
schaubild_test(evaluation_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EvaluatorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GuardedTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NumberTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LimitsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DifferentialTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReferenceEval.cpp)
