/*
 * Keeps a localized text in step with one resource's value. It listens for updates only while
 * enabled, so OnEnable also refreshes to catch changes missed in between. Awake must find the text
 * component first, since Refresh does nothing without it.
 */
#include "menus/resources/ResourceTextView.h"

#include "framework/localization/LocalizedTextView.h"
#include "framework/progress/UserDataController.h"

void ResourceTextView::Awake() { _localizedTextView = GetComponent<org::quorvel::framework::LocalizedTextView>(); }

void ResourceTextView::OnEnable() {
    if (!_subscribed) {
        UserDataController::Instance().OnUserUpdate.Add({this, &ResourceTextView::OnUserUpdate});
        _subscribed = true;
    }
    Refresh();
}

void ResourceTextView::OnDisable() {
    if (_subscribed) UserDataController::Instance().OnUserUpdate.Remove({this, &ResourceTextView::OnUserUpdate});
    _subscribed = false;
}

void ResourceTextView::Refresh() {
    if (!_localizedTextView) return;
    const int value = UserDataController::Instance().GetResourceValue(_resourceId);
    _localizedTextView->SetText(_localizationKey, std::to_string(value));
}

void ResourceTextView::OnUserUpdate(std::string_view resourceId, int, engine::Transform*) {
    // The reported amount is not used; Refresh reads the current total.
    if (resourceId == _resourceId) Refresh();
}
