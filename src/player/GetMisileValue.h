#pragma once
// The on-screen missile counters: each shows one of the three stocks every frame. The three
// classes differ only in the stock they read.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

class MissileCounter : public platform::Behaviour {
public:
    platform::Handle<platform::Text> MisileCounter;
    int val = 0;

    void on_update() override;

protected:
    virtual int stock() const = 0;
};

class GetMisileValue : public MissileCounter {
public:
    static void describe(platform::Type<GetMisileValue>& t);

protected:
    int stock() const override;
};

class GetMisileValue1 : public MissileCounter {
public:
    static void describe(platform::Type<GetMisileValue1>& t);

protected:
    int stock() const override;
};

class GetMisileValue2 : public MissileCounter {
public:
    static void describe(platform::Type<GetMisileValue2>& t);

protected:
    int stock() const override;
};
