// Template registrations of the settings window and the consent and gender dialogs.
#pragma once

void RegisterSettingsTemplates();
