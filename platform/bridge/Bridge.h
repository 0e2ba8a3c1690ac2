#pragma once

// Everything a binding table or a host caller needs of the bridge.
#include "platform/bridge/Bind.h"
#include "platform/bridge/Call.h"
#include "platform/bridge/Callback.h"
#include "platform/bridge/CallbackWrapper.h"
#include "platform/bridge/HostFailure.h"
#include "platform/bridge/LuaFunction.h"
#include "platform/bridge/LuaLooper.h"
#include "platform/bridge/LuaState.h"
#include "platform/bridge/Numbers.h"
#include "platform/bridge/ScriptLoader.h"
#include "platform/bridge/Stack.h"
#include "platform/bridge/Texts.h"
#include "platform/bridge/Traceback.h"
#include "platform/bridge/ValueStack.h"
