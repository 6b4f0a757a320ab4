#!/bin/sh
# Takes every screenshot of the game the tests take (the title, the menus, every shop and alert,
# the kitchens, the level's popups) and lays them out on one contact sheet for review:
#
#     tools/shots/contact_sheet.sh [BUILD_DIR] [OUT.png]
#
# BUILD_DIR defaults to build/, OUT.png to BUILD_DIR/contact_sheet.png. The pictures are the ones
# the screenshot tests check, taken afresh; a test that fails is named, and its picture (if any)
# still goes on the sheet. Needs Debian's python3-cairo (scripts/deps.sh installs it).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
out=${2:-$build/contact_sheet.png}
[ -d "$build" ] || { echo "contact_sheet: no build folder at $build" >&2; exit 2; }
(cd "$build" && ctest -j6 -R '^screenshot_' -E '^screenshot_installed' --output-on-failure >/dev/null) ||
  echo "contact_sheet: some screenshot tests failed (ctest -R screenshot_ in $build says which)" >&2
shots=$build/screenshots
# The order a player meets them in; anything else the tests took follows.
order="title title_19x9 title_4x3 trucks_1 trucks_2 trucks_3 level_map_first level_map
 start_two_goals start_three_goals start_three_goals_47 coin_shop diamond_shop energy_shop energy_shop_refilling
 booster_shop_top booster_shop_end settings_silent upgrade_shelf upgrade_confirm
 start_energy_alert start_energy_alert_shop start_booster_alert start_booster_alert_shop
 energy_diamond_alert energy_diamond_alert_shop booster_diamond_alert upgrade_coin_alert
 upgrade_coin_alert_shop target_screen tutorial_truck1 kitchen_t1_first kitchen_t1_full
 kitchen_t2_first kitchen_t2_full kitchen_t3_first kitchen_t3_full play_truck1 play_truck2
 play_truck3 coins_label pause_insta_cook pause_booster_alert pause_booster_alert_shop
 second_chance_time second_chance_customers second_chance_rule second_chance_alert
 second_chance_alert_shop won lost"
set --
for name in $order; do
  [ -f "$shots/$name.png" ] && set -- "$@" "$shots/$name.png"
done
for f in "$shots"/*.png; do
  name=$(basename "$f" .png)
  case " $(echo $order) " in *" $name "*) ;; *) set -- "$@" "$f" ;; esac
done
[ $# -gt 0 ] || { echo "contact_sheet: no screenshots in $shots" >&2; exit 1; }
exec /usr/bin/python3 -B "$here/contact_sheet.py" "$out" "$@"
