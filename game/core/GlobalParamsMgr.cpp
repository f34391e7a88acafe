/*
 * Reads and writes localized text parameters by turning the enum value into its name for
 * paramsManager.
 */
#include "game/core/GlobalParamsMgr.h"

void GlobalParamsMgr::SetValue(ParamsType paramsType, std::string_view value) {
    paramsManager->SetParameterValue(ParamsTypeName(paramsType), value);
}

const std::string& GlobalParamsMgr::GetValue(ParamsType paramsType) const {
    return paramsManager->GetParameterValue(ParamsTypeName(paramsType));
}
