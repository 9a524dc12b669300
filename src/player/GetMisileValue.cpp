/*
 * Each frame the shared base asks its subclass for a number through stock(), keeps it in val and
 * writes it to the label if one is set. The numbers are HeroWeapon statics, so no weapon instance
 * is needed.
 */
#include "player/GetMisileValue.h"

#include "player/HeroWeapon.h"

using namespace platform;

namespace {
// Registers the base's members on each concrete type from one list.
template <typename T>
void counter_fields(Type<T>& t) {
    t.field("MisileCounter", &MissileCounter::MisileCounter).field("val", &MissileCounter::val);
}
}  // namespace

void MissileCounter::on_update() {
    val = stock();
    if (MisileCounter) MisileCounter->text = std::to_string(val);
}

void GetMisileValue::describe(Type<GetMisileValue>& t) { counter_fields(t); }
int GetMisileValue::stock() const { return HeroWeapon::racket_val; }
void GetMisileValue1::describe(Type<GetMisileValue1>& t) { counter_fields(t); }
int GetMisileValue1::stock() const { return HeroWeapon::bull_rocket_val; }
void GetMisileValue2::describe(Type<GetMisileValue2>& t) { counter_fields(t); }
int GetMisileValue2::stock() const { return HeroWeapon::formula_rocket_val; }

MS_REGISTER_TYPE(GetMisileValue);
MS_REGISTER_TYPE(GetMisileValue1);
MS_REGISTER_TYPE(GetMisileValue2);
