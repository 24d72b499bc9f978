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
