/*
 * Builds one icon per life from a prefab and from then on only switches icons on or off, so a lost
 * life keeps its place in the row. Init has to run before SetCountLives, which works on the icons
 * Init made.
 */
#include "party/controls/LivesView.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "framework/log/Log.h"

using namespace engine;

void LiveView::SetEnabled(bool value) {
    _enabled = value;
    if (_animator) _animator->SetBool("enabled", value);
}

void LivesView::Start() {
    if (_placeholder) _placeholder->SetActive(false);
}

void LivesView::Init(int countLives) {
    _countLives = countLives;
    for (LiveView* v : _livesViews)
        if (Object::IsValid(v)) Object::Destroy(v->gameObject());
    _livesViews.clear();
    if (!_liveViewPrefab) {
        Log::E("LivesView.Init", "no life icon template");
        return;
    }
    for (int i = 0; i < countLives; ++i) {
        GameObject* go = _liveViewPrefab.Instantiate(transform());
        LiveView* view = go ? go->GetComponent<LiveView>() : nullptr;
        if (!view) {
            Log::E("LivesView.Init", "life icon template without LiveView");
            return;
        }
        view->SetEnabled(true);
        _livesViews.push_back(view);
    }
}

void LivesView::SetCountLives(int value) {
    if (value == _countLives) return;
    _countLives = value;
    // With three icons and a value of 1, index 0 stays on and the other two go off. A value above
    // the number of icons lights them all but adds none.
    for (int i = 0; i < static_cast<int>(_livesViews.size()); ++i) _livesViews[i]->SetEnabled(i < value);
}
