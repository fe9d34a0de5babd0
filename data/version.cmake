# The version of a build. From a git checkout it is the release number, the commit's date and
# time (UTC) and its short hash, "1.0.0+git20261216.063226.9c1b85b", so that each build sorts
# after the build of the commit before it (dpkg --compare-versions) and a rebuilt package
# installs over the older one. Without git (a source archive) it is the release number alone.
#
# Script mode, for checking the order of two commits:
#   cmake -DSOURCE_DIR=... -DRELEASE=1.0.0 -DCOMMIT=HEAD~1 -P data/version.cmake
# prints the version of that commit.

# schaubild_version(<source dir> <release> <commit> <version var> <rfc2822 date var>)
function(schaubild_version source release commit out_version out_date)
  set(version ${release})
  set(date "")
  find_program(SCHAUBILD_GIT git)
  if(SCHAUBILD_GIT)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0
              ${SCHAUBILD_GIT} -C ${source} log -1 --no-show-signature
              "--date=format-local:%Y%m%d.%H%M%S" "--format=%cd %h %cD" ${commit} --
      OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(rc EQUAL 0 AND out MATCHES "^([0-9]+\\.[0-9]+) ([0-9a-f]+) (.+)$")
      set(version "${release}+git${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
      set(date "${CMAKE_MATCH_3}")
    endif()
  endif()
  set(${out_version} ${version} PARENT_SCOPE)
  set(${out_date} "${date}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  schaubild_version(${SOURCE_DIR} ${RELEASE} ${COMMIT} v d)
  message("${v}")
endif()
