# The pack tests read the manifests with the generator's own reader, so that both agree on
# what the pack must hold.
if(TARGET assets_tests)
  target_link_libraries(assets_tests PRIVATE brightfall_assetmanifest)
  target_compile_definitions(assets_tests PRIVATE BRIGHTFALL_ASSET_SOURCE_DIR="${PROJECT_SOURCE_DIR}/assets")
endif()
