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

# ravlin_glob_library(<name> [RECURSE] [EXCLUDE <regex>...] [FORMS <files>...]
#                     [LIBS <targets...>])
#
# A static library of every .cpp/.c file in the current source directory
# (and below with RECURSE), with the directory's include/ (or the directory
# itself) as public include path.  Units add source files without editing
# the build.  Nothing is defined while the directory has no sources yet.
#
# The sources are compiled once, into the object library <name>_objects;
# the static library <name> archives them.  Libraries under ravlin/ are
# parts of ravlin_core (see ravlin/CMakeLists.txt), which archives the same
# objects once more for the programs.
#
# FORMS names source files (relative to the directory) that hold the main
# program's forms of operations another build replaces: they are left out
# of the library and go to ravlin_forms_multi instead (see
# ravlin_multi_forms).  The static library <name> still links the archive of
# the main program's forms, so that tests and tools that link <name> see
# the library as it was before the split.
function(ravlin_glob_library name)
  cmake_parse_arguments(G "RECURSE" "" "EXCLUDE;FORMS;LIBS" ${ARGN})
  if(G_RECURSE)
    file(GLOB_RECURSE _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  else()
    file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  endif()
  foreach(_re IN LISTS G_EXCLUDE)
    list(FILTER _src EXCLUDE REGEX "${_re}")
  endforeach()
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/include")
    set(_inc "${CMAKE_CURRENT_SOURCE_DIR}/include")
  else()
    set(_inc "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set(_forms)
  foreach(_f IN LISTS G_FORMS)
    get_filename_component(_abs "${_f}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(REMOVE_ITEM _src "${_abs}")
    list(APPEND _forms "${_abs}")
  endforeach()

  if(NOT _src)
    if(_forms)
      # Only forms: the name stands for the main program's forms of them.
      add_library(${name} INTERFACE)
      target_include_directories(${name} INTERFACE "${_inc}")
      target_link_libraries(${name} INTERFACE ravlin_forms_multi_archive ${G_LIBS})
      ravlin_multi_forms(SOURCES ${_forms} INCLUDES "${_inc}" LIBS ${G_LIBS})
    endif()
    return()
  endif()

  # Links of the object library: a part of ravlin_core is named by its
  # object library, so that its usage requirements (not its archive) come
  # along; ravlin_core holds the objects of both.
  set(_object_libs)
  foreach(_l IN LISTS G_LIBS)
    if(_l MATCHES "^ravlin_")
      list(APPEND _object_libs "$<IF:$<TARGET_EXISTS:${_l}_objects>,${_l}_objects,${_l}>")
    else()
      list(APPEND _object_libs ${_l})
    endif()
  endforeach()
  add_library(${name}_objects OBJECT ${_src})
  target_include_directories(${name}_objects PUBLIC "${_inc}")
  target_link_libraries(${name}_objects PUBLIC ${_object_libs})

  add_library(${name} STATIC)
  target_link_libraries(${name} PUBLIC ${name}_objects ${G_LIBS})

  if(_forms)
    target_link_libraries(${name} PUBLIC ravlin_forms_multi_archive)
    ravlin_multi_forms(SOURCES ${_forms} LIBS ${name})
  endif()
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/ravlin/" _in_ravlin)
  if(_in_ravlin EQUAL 0)
    set_property(GLOBAL APPEND PROPERTY RAVLIN_CORE_PARTS ${name})
  endif()
endfunction()

# ravlin_multi_forms(SOURCES <files>... [INCLUDES <dirs>...] [LIBS <targets>...])
#
# Adds the main program's forms of replaced operations to ravlin_forms_multi
# (the object library linked into Ravlin) and to its archive
# ravlin_forms_multi_archive.  LIBS are the libraries the forms are compiled
# and linked against (a glob library is used through its object library in
# ravlin_forms_multi and through its archive in ravlin_forms_multi_archive).
function(ravlin_multi_forms)
  cmake_parse_arguments(F "" "" "SOURCES;INCLUDES;LIBS" ${ARGN})
  set(_abs)
  foreach(_f IN LISTS F_SOURCES)
    get_filename_component(_a "${_f}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND _abs "${_a}")
  endforeach()
  target_sources(ravlin_forms_multi PRIVATE ${_abs})
  if(F_INCLUDES)
    target_include_directories(ravlin_forms_multi PUBLIC ${F_INCLUDES})
  endif()
  foreach(_l IN LISTS F_LIBS)
    if(_l MATCHES "^ravlin_")
      target_link_libraries(ravlin_forms_multi PUBLIC "$<IF:$<TARGET_EXISTS:${_l}_objects>,${_l}_objects,${_l}>")
    else()
      target_link_libraries(ravlin_forms_multi PUBLIC ${_l})
    endif()
    target_link_libraries(ravlin_forms_multi_archive PUBLIC ${_l})
  endforeach()
endfunction()
