# The render tests also check the desktop program's own parts (its host, its frame clock)
# and run the built program itself.
if(TARGET render_tests)
  target_link_libraries(render_tests PRIVATE brightfall_desktop)
  add_dependencies(render_tests brightfall)
endif()

# The renderer's checks once more on the accelerated renderer (Mesa's GL through the
# offscreen driver), skipped where the machine has none. Mesa's own allocations read as
# leaks, so the leak checker is off for this run only.
if(TARGET render_tests)
  add_test(NAME SdlRendererTest.OnTheAcceleratedRenderer
           COMMAND render_tests --gtest_filter=SdlRendererTest.*
           WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  set_tests_properties(SdlRendererTest.OnTheAcceleratedRenderer PROPERTIES
    ENVIRONMENT "BRIGHTFALL_TEST_GL=optional;SDL_VIDEODRIVER=offscreen;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:halt_on_error=1")
endif()
