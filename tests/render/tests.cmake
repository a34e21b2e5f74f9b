# The render tests also check the desktop program's own parts (its host, its frame clock)
# and run the built program itself.
if(TARGET render_tests)
  target_link_libraries(render_tests PRIVATE brightfall_desktop)
  add_dependencies(render_tests brightfall)
endif()
