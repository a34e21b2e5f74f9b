# The installed game: installs the build into a fresh prefix and runs the program from
# there, headless, with nothing telling it where its data is.
if(TARGET brightfall)
  add_test(NAME Install.TheInstalledGameFindsItsDataBesideItselfAndRuns
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/install_and_run.sh ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR})
endif()
