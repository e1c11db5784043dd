# Files compiled alone when VD_UNITY batches the others: each defines a
# file-local name (in an anonymous namespace or static) that another file
# of its program or library defines too, which one batch cannot hold twice.
# A file drops off the list once the names it shares are gone.
set(vd_unity_alone
  src/ai/ai_event_answer.cpp
  src/ai/ai_facility_defence.cpp
  src/ai/finance_minister.cpp
  src/ai/product_minister.cpp
  src/editor/editor_unit_attributes.cpp
  src/editor/editor_unit_tool.cpp
  src/editor/facility_paint_panel.cpp
  src/editor/facility_type_panel.cpp
  src/platform/gl_draw.cpp
  src/platform/gl_gamma_pass.cpp
  src/platform/peer.cpp
  src/platform/peer_discovery.cpp
  src/sim/daily/elimination.cpp
  src/sim/daily/hex_pass.cpp
  src/sim/daily/player_accounts.cpp
  src/sim/daily/population.cpp
  src/sim/daily/product_economy.cpp
  src/sim/daily/world_body.cpp
  src/sim/daily/world_market.cpp
  src/sim/player_services.cpp
  src/sim/relation_commands.cpp
  src/sim/relations.cpp
  src/sim/turn_thread.cpp
  src/sim/victory.cpp
  src/ui/form_editor_sheet.cpp
  src/ui/form_file.cpp
  src/ui/list_control.cpp
  src/ui/scroller.cpp
  src/ui/slide_bar.cpp
  src/units/combat/unit_attack.cpp
  src/units/combat/unit_fire.cpp
  src/units/facilities/facility_build.cpp
  src/units/facilities/facility_supply.cpp
  src/units/facilities/hex_facility_state.cpp
  src/units/hex_capture.cpp
  src/units/paths/move_cost.cpp
  src/units/paths/path_search.cpp
  src/units/paths/unit_base_choice.cpp
  src/units/step/carried_step.cpp
  src/units/step/reserve_step.cpp
  src/units/step/unit_arrival.cpp
  src/units/step/unit_halt.cpp
  src/units/step/unit_react.cpp
  src/units/step/unit_step_engage.cpp
  src/units/step/unit_step_supply.cpp
  src/units/supply_distribution.cpp
  src/units/transport/cargo_unloading.cpp
  src/units/transport/carrier_launch.cpp
  src/units/transport/launch_verdict.cpp
  src/units/transport/stock_loading.cpp
  src/units/transport/stock_onto_carriers.cpp
  src/units/transport/transport_phase.cpp
  src/world/game_file_read.cpp
  src/world/game_file_write.cpp
  src/world/game_speed.cpp
  src/world/text/csv_frame.cpp
  src/world/text/dept_tables.cpp
  src/world/text/editor_imports_people.cpp
  src/world/text/editor_imports_terrain.cpp
  src/world/text/editor_imports_units.cpp
  tools/image_gen/cursors.cpp
  tools/image_gen/facility_pictures.cpp
  tools/image_gen/map_sheets.cpp
  tools/image_gen/pictures.cpp
  tools/image_gen/ui_sheets.cpp
)
if(VD_UNITY)
  # The property is read in the folder whose CMakeLists.txt made the target.
  set(vd_unity_scopes src tools tools/world_builder tools/headless_runner tests)
  list(TRANSFORM vd_unity_scopes PREPEND ${PROJECT_SOURCE_DIR}/)
  list(TRANSFORM vd_unity_alone PREPEND ${PROJECT_SOURCE_DIR}/)
  set_source_files_properties(${vd_unity_alone} DIRECTORY ${vd_unity_scopes}
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()
