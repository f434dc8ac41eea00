#include "runs/panel_model.h"

#include "engine/number_text.h"

double PanelModel::Value(const QString& name) const { return LocaleVal(texts.value(name)); }
