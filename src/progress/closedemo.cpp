/*
 * Registers CloseDemo by name and passes the call on to the App service's quit.
 */
#include "progress/closedemo.h"

#include "platform/app/App.h"
#include "platform/core/World.h"

MS_REGISTER_TYPE(closedemo);

void closedemo::describe(platform::Type<closedemo>& t) { t.op("CloseDemo", &closedemo::CloseDemo); }

void closedemo::CloseDemo() { world().service<platform::App>().quit(); }
