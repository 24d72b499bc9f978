# Adds every direct sub-directory of the current source directory that has a
# CMakeLists.txt of its own, in name order, so new units need no edit here.
function(ravlin_add_child_dirs)
  file(GLOB _children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
       "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT _children)
  foreach(_c IN LISTS _children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${_c}"
       AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_c}/CMakeLists.txt")
      add_subdirectory("${_c}")
    endif()
  endforeach()
endfunction()

# ravlin_glob_library(<name> [RECURSE] [EXCLUDE <regex>...] [LIBS <targets...>])
#
# A static library of every .cpp/.c file in the current source directory
# (and below with RECURSE), with the directory's include/ (or the directory
# itself) as public include path.  Units add source files without editing
# the build.  Nothing is defined while the directory has no sources yet.
function(ravlin_glob_library name)
  cmake_parse_arguments(G "RECURSE" "" "EXCLUDE;LIBS" ${ARGN})
  if(G_RECURSE)
    file(GLOB_RECURSE _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  else()
    file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  endif()
  foreach(_re IN LISTS G_EXCLUDE)
    list(FILTER _src EXCLUDE REGEX "${_re}")
  endforeach()
  if(NOT _src)
    return()
  endif()
  add_library(${name} STATIC ${_src})
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/include")
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include")
  else()
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  if(G_LIBS)
    target_link_libraries(${name} PUBLIC ${G_LIBS})
  endif()
endfunction()
