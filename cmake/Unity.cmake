# Files compiled alone when VD_UNITY batches the others: a file goes here
# when it defines a file-local name (in an anonymous namespace or static)
# that another file of its program or library defines too, which one batch
# cannot hold twice. None does now; give a clashing name a file-specific one
# rather than adding to the list.
set(vd_unity_alone
)
if(VD_UNITY)
  # The property is read in the folder whose CMakeLists.txt made the target.
  set(vd_unity_scopes src tools tools/world_builder tools/headless_runner tests)
  list(TRANSFORM vd_unity_scopes PREPEND ${PROJECT_SOURCE_DIR}/)
  list(TRANSFORM vd_unity_alone PREPEND ${PROJECT_SOURCE_DIR}/)
  set_source_files_properties(${vd_unity_alone} DIRECTORY ${vd_unity_scopes}
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()
