#include "layout_engine/layout_engine.h"
