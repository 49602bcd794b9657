#pragma once

// The rule moved to the trip controller's folder.
#include "trip/StopStep.h"
