#include "player/HeroWeapon.h"

void HeroWeapon::describe(platform::Type<HeroWeapon>& t) {
    t.field("TargetTag", &HeroWeapon::TargetTag)
        .field("CurrentWeapon", &HeroWeapon::CurrentWeapon)
        .static_field("Instance", &HeroWeapon::Instance)
        .static_field("racket_val", &HeroWeapon::racket_val)
        .static_field("bull_rocket_val", &HeroWeapon::bull_rocket_val)
        .static_field("formula_rocket_val", &HeroWeapon::formula_rocket_val)
        .static_field("misile_empty", &HeroWeapon::misile_empty)
        .static_field("bull_misile_empty", &HeroWeapon::bull_misile_empty)
        .static_field("formula_misile_empty", &HeroWeapon::formula_misile_empty);
}

void HeroWeapon::on_start() { Instance = this; }

void HeroWeapon::ResetStocks() {
    racket_val = 10;
    bull_rocket_val = 10;
    formula_rocket_val = 10;
    misile_empty = false;
    bull_misile_empty = false;
    formula_misile_empty = false;
}

MS_REGISTER_TYPE(HeroWeapon);
