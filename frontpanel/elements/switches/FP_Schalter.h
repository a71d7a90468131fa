#pragma once
// The switch and push-button element behind the six switch components. As
// a switch it keeps its position (a click toggles it); as a push button it
// is on only while held. It looks like one of eleven stock pictures in five
// colours, a gradient button face with a caption, a pair of the user's own
// pictures, or a plastic lamp. It takes the keyboard focus and answers the
// mouse, a few keys, the wheel and ten hotkeys; a switch keeps its position
// in the panel state files.

#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/elements/switches/GradBtn.h"
#include "frontpanel/components/BT_Schalter.h"

class TLampFace;

// The colour sets of the stock pictures.
enum TFarbe : std::uint8_t { schwarz, gruen, gelb, rot, blau };
// The stock picture pairs.
enum TSchalterTyp : std::uint8_t {
    Kippschalter,
    Druckschalter,
    Wippschalter,
    Drehschalter,
    Kippschalter2,
    Wippe1,
    Wippe2,
    Wippe3,
    Wippe4,
    Drehschalter2,
    Drucktaster
};
inline constexpr int kSwitchColours = 5;
inline constexpr int kSwitchTypes = 11;

// The representations: stock pictures, the button face, the user's
// pictures, the plastic lamp.
enum TSchalterDarstellung : std::int16_t { dsStock = 0, dsFace = 1, dsUser = 2, dsLamp = 3 };

// Number of a stock picture: 12100 + 100 x colour + 2 x type for the off
// picture, one more for the on picture.
int StockPictureId(TFarbe farbe, TSchalterTyp typ, bool on);
// Types 0, 4 and 10 are drawn with their top-left pixel's colour as
// transparent key.
bool SwitchPictureIsTransparent(TSchalterTyp typ);
// The stock picture of that number (loaded once and shared); empty for a
// number that is none.
TBitmap StockPicture(int id);
// The picture as drawn: with its top-left pixel's colour left out when it
// is transparent.
QPixmap KeyedPixmap(const QImage& image, bool transparent);
// Names of the types and colours in the current language, in value order.
QStringList SwitchTypeNames();
QStringList SwitchColourNames();

class TSchalter : public TPanelElement, public ISwitchElement {
    Q_OBJECT
    QX_CLASS(TSchalter)

public:
    explicit TSchalter(QWidget* parent = nullptr);
    ~TSchalter() override;

    // ---- the state
    bool GetEingeschaltet() const override { return m_on; }
    // Stores it and brings the face and the lamp in line.
    void SetEingeschaltet(bool on);
    // Restored by ResetToDefault and read when no state was saved.
    bool DefaultState = false;

    // ---- the look
    TFarbe Farbe() const { return m_farbe; }
    TSchalterTyp Typ() const { return m_typ; }
    // Stores it and loads the stock pair (turned, keyed, sized).
    void SetFarbe(TFarbe farbe);
    void SetTyp(TSchalterTyp typ);
    // Quarter turns clockwise of the stock pictures (0 to 3).
    int Rotation = 0;
    int Darstellung() const { return m_darstellung; }
    // Shows the face only in representation 1 and the lamp only in 3.
    void SetDarstellung(int representation);
    // The pictures shown while on and while off.
    TBitmap OnBitmap, OffBitmap;
    TGradBtn& ButtonFace() { return *m_face; }
    TLampFace& LampFace() { return *m_lamp; }

    // ---- push-button mode
    bool Taster() const { return m_taster; }
    // Push-button mode takes the push-button hint and the "Druckschalter"
    // picture; both modes get their list of hotkey actions.
    void SetTaster(bool taster) override;

    // ---- TPanelElement
    void ResetToDefault() override;
    bool GetBisteHSkalierbar() const override;
    bool GetBisteVSkalierbar() const override { return GetBisteHSkalierbar(); }
    // The user's pictures become transparent with it (representation 2).
    void SetBisteTransparent(bool transparent) override;
    void EditFrame() override;
    int EditProperties() override;
    void SaveState(IniFile& ini, const QString& section) override;
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    // The picture drawn now (representations 0 and 2), keyed when it is
    // drawn transparent.
    QPixmap ShownPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // The face draws the focus mark of the switch: it is repainted with it.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void HotkeyPressed(THotkey& hotkey) override;
    void HotkeyReleased(THotkey& hotkey) override;

private:
    void press(Qt::MouseButton button);
    void release(Qt::MouseButton button);
    void pushOn();
    void pushOff();
    void layoutChildren();
    void updatePictures();

    TGradBtn* m_face;
    TLampFace* m_lamp;
    QPixmap m_onPicture, m_offPicture;
    TFarbe m_farbe = schwarz;
    TSchalterTyp m_typ = Kippschalter2;
    std::int16_t m_darstellung = dsStock;
    bool m_on = false;
    bool m_taster = false;
    bool m_holding = false;  // a push button held by the mouse or a key
};
