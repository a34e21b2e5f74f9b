# A Latin-1 locale, compiled into the build tree for the score client's encoding test: the
# encoding must not follow the process locale, and the C and UTF-8 locales would not show
# it. localedef comes with the C library; its sources with the "locales" package.
if(TARGET levelmap_tests)
  find_program(BRIGHTFALL_LOCALEDEF localedef)
  if(BRIGHTFALL_LOCALEDEF)
    set(locale_dir ${CMAKE_CURRENT_BINARY_DIR}/locales)
    set(locale_ctype ${locale_dir}/en_US.ISO-8859-1/LC_CTYPE)
    # localedef exits non-zero on mere warnings; the test says so when the locale is missing.
    add_custom_command(OUTPUT ${locale_ctype}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${locale_dir}
      COMMAND sh -c "'${BRIGHTFALL_LOCALEDEF}' -i en_US -f ISO-8859-1 '${locale_dir}/en_US.ISO-8859-1' || true"
      COMMENT "Compiling the Latin-1 test locale"
      VERBATIM)
    add_custom_target(brightfall_test_locale DEPENDS ${locale_ctype})
    add_dependencies(levelmap_tests brightfall_test_locale)
    target_compile_definitions(levelmap_tests PRIVATE BRIGHTFALL_TEST_LOCALE_DIR="${locale_dir}")
  endif()
endif()
