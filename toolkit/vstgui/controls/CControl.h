// CControl: a view with a value. It has a tag (what the value stands for; -1 when none), a
// listener, a range (0..1 unless set), a default value, and edit gestures: beginEdit/endEdit
// nest, and the listener hears the outermost ones. valueChanged tells the listener; setValue
// alone never does. Setting a different value marks the control dirty.
// The listener is not owned. UI thread only.
#pragma once

#include "../views/CView.h"
#include "IControlListener.h"

#include <cstdint>

namespace VSTGUI {

class CControl : public CView {
public:
    CControl(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1, CBitmap* background = nullptr);

    virtual void setValue(float value);
    float getValue() const { return value; }
    // A value the control keeps from before (a gesture's start, a meter's fall-back); setValue
    // leaves it alone.
    float getOldValue() const { return oldValue; }
    void setOldValue(float newOldValue) { oldValue = newOldValue; }
    virtual void setValueNormalized(float normalized);
    virtual float getValueNormalized() const;
    virtual void setMin(float minimum);
    float getMin() const { return vmin; }
    virtual void setMax(float maximum);
    float getMax() const { return vmax; }
    float getRange() const { return vmax - vmin; }
    void setDefaultValue(float defaultValue) { defaultValueStore = defaultValue; }
    float getDefaultValue() const { return defaultValueStore; }
    void setWheelInc(float increment) { wheelInc = increment; }
    float getWheelInc() const { return wheelInc; }
    // Keeps the value within min..max.
    virtual void bounceValue();

    virtual void setTag(int32_t tag);
    int32_t getTag() const { return tag; }
    virtual void setListener(IControlListener* newListener) { listener = newListener; }
    IControlListener* getListener() const { return listener; }

    // Tells the listener that the user changed the value.
    virtual void valueChanged();
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editing > 0; }

    // With the left button and exactly the default-value modifier held, sets the default value
    // (as one edit, telling the listener when it changed) and answers true: the press is used.
    virtual bool checkDefaultValue(const CButtonState& buttons);

    void setBackOffset(const CPoint& offset);
    const CPoint& getBackOffset() const { return backOffset; }

    bool removed(CViewContainer* parent) override;

    // Modifier that makes mouse gestures finer, and the one that resets a control to its default.
    static int32_t kZoomModifier;
    static int32_t kDefaultValueModifier;

protected:
    // Sets newValue and, when it differs, tells the listener and schedules a redraw.
    void setValueAndNotify(float newValue);
    // Applies delta (a wheel step or a key step) as one edit.
    void changeValueBy(float delta);
    // Stepping shared by the continuous controls: wheelInc of the range per wheel unit or arrow
    // key (up and right raise), a tenth of it with the zoom modifier or Shift.
    bool stepByWheel(float distance, const CButtonState& buttons);
    int32_t stepByArrowKey(const VstKeyCode& keyCode);

    float value{0.f};
    float oldValue{0.f};
    float vmin{0.f};
    float vmax{1.f};
    float defaultValueStore{0.5f};
    float wheelInc{0.1f};

private:
    IControlListener* listener;
    int32_t tag;
    int32_t editing{0};
    CPoint backOffset;
};

} // namespace VSTGUI
