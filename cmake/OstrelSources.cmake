# Sources are listed by name rather than globbed: a listed file that is missing stops the
# configure, and a source file that no list names stops it too, so neither can silently drop
# code or a whole test program.

# ostrel_sources(<var> <folder> <file>...): the files of <folder> (relative to the calling
# CMakeLists.txt) as absolute paths in <var>, each checked to exist; every file is also
# remembered for ostrel_check_all_listed.
function(ostrel_sources var folder)
  set(paths)
  foreach(name ${ARGN})
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${name})
    cmake_path(NORMAL_PATH path)
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "Listed source file ${path} does not exist.")
    endif()
    list(APPEND paths ${path})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY OSTREL_LISTED_SOURCES ${paths})
  set(${var} ${paths} PARENT_SCOPE)
endfunction()

# ostrel_check_all_listed(<folder> [EXCLUDE <regex>]): stops the configure when a .cpp file under
# <folder> is named by no ostrel_sources list.
function(ostrel_check_all_listed folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXCLUDE" "")
  file(GLOB_RECURSE present ${folder}/*.cpp)
  get_property(listed GLOBAL PROPERTY OSTREL_LISTED_SOURCES)
  set(unlisted)
  foreach(path ${present})
    if(arg_EXCLUDE AND path MATCHES "${arg_EXCLUDE}")
      continue()
    endif()
    if(NOT path IN_LIST listed)
      list(APPEND unlisted ${path})
    endif()
  endforeach()
  if(unlisted)
    list(JOIN unlisted "\n  " unlisted)
    message(FATAL_ERROR "Source files that no list in CMakeLists.txt names:\n  ${unlisted}")
  endif()
endfunction()
