// The meter models: one row each, with the name the user picks, the protocol
// type a project stores, the line and the meter object that decodes the
// model's telegrams, and, where it names the model otherwise, the model's
// row in the table of supported devices (MetersFamily.cpp). Models of one
// protocol type share their line and their meter (a project's stored type
// makes the meter again).

#include "hardware/serial_port_meters/meters/DMMInterface.h"
#include "hardware/serial_port_meters/meters/MeterParsers.h"

namespace {

// A meter of a class, made with the constructor arguments given.
template <class Meter, auto... Args>
TMeterPtr make()
{
    return MakeMeter<Meter>(Args...);
}

// The protocols: the meter class with its arguments (MeterParsers.h).
constexpr auto metex2 = make<TMetex, 2>;                      // K1 OL
constexpr auto metex5 = make<TMetex, 5>;                      // K1..K4 OL
constexpr auto me32Gap200 = make<TME32, 200>;
constexpr auto me32Gap400 = make<TME32, 400>;
constexpr auto vc350Old = make<TVC350, false>;                // request E0 FF
constexpr auto vc350New = make<TVC350, true>;                 // request E0 0D
constexpr auto gdm70xBiste = make<TGDM70x, true>;             // BisteGDM on
constexpr auto gdm70x = make<TGDM70x, false>;
constexpr auto thermometer1 = make<TThermometer8851, 1>;
constexpr auto thermometer2 = make<TThermometer8851, 2>;

}  // namespace

const std::vector<TMeterModel>& DMMModels()
{
    static const std::vector<TMeterModel> models = {
        {"M 3610 D", 0, k1200_7N2, metex2},
        {"M 3640 D", 0, k1200_7N2, metex2},
        {"M 3650 D", 0, k1200_7N2, metex2},
        {"M 3830", 0, k1200_7N2, metex2},
        {"M 3850", 0, k1200_7N2, metex2},
        {"M 4650 CR", 0, k1200_7N2, metex2},
        {"MS 9150", 0, k1200_7N2, metex2},
        {"MS 9160", 0, k1200_7N2, metex2},
        {"Protek 506", 2, k1200_7N2, make<TPR506>},
        {"M 3860 M", 1, k9600_7N2, metex5},
        {"M 4660", 1, k9600_7N2, metex5},
        {"GDM 703", 3, k9600_8N1, gdm70xBiste},
        {"GDM 705", 3, k9600_8N1, gdm70xBiste},
        {"ME-22", 4, k2400_7N2, me32Gap200},
        {"ME-32", 5, k600_7N2, me32Gap400},
        {"VC 350 (alt)", 6, k1200_8N1, vc350Old, "VC 350"},
        {"VC 630", 7, k4800_7N2, make<TVC6x0>, "VC 630 / 650 / 670"},
        {"VC 650", 7, k4800_7N2, make<TVC6x0>, "VC 630 / 650 / 670"},
        {"VC 670", 7, k4800_7N2, make<TVC6x0>, "VC 630 / 650 / 670"},
        {"VC 350 (neu)", 8, k1200_8N1, vc350New, "VC 350"},
        {"MXD 4660A", 1, k9600_7N2, metex5},
        {"M 3850 M", 1, k9600_7N2, metex5},
        {"ME-42", 11, k600_7N2, me32Gap400},
        {"VC 635", 13, k2400_8N1, make<TVC6x5>, "VC 635 / 655 / 675"},
        {"VC 655", 13, k2400_8N1, make<TVC6x5>, "VC 635 / 655 / 675"},
        {"VC 675", 13, k2400_8N1, make<TVC6x5>, "VC 635 / 655 / 675"},
        {"GDM 704", 3, k9600_8N1, gdm70xBiste},
        {"VC 820", 14, k2400_8N1, make<TVC8x0>, "VC 820 / 840"},
        {"VC 840", 14, k2400_8N1, make<TVC8x0>, "VC 820 / 840"},
        {"VC 608", 15, k9600_7N1, make<THC608>},
        {"DMM 750", 19, k9600_8N1, gdm70x},
        {"DT 4000 ZC", 20, k2400_8N1, make<TDT_4000ZC>},
        {"MAS-345", 11, k600_7N2, me32Gap400},
        {"DVM 345 DI", 11, k600_7N2, me32Gap400},
        {"UT60E", 14, k2400_8N1, make<TVC8x0>},
        {"VC 920", 21, k2400_8N1, make<TVC9x0>, "VC 920 / 940 / 960"},
        {"VC 960", 21, k2400_8N1, make<TVC9x0>, "VC 920 / 940 / 960"},
        {"LX 1108", 22, k9600_8N1, make<TLX1108>},
        {"MS-1280", 23, k9600_8N1, make<TMetexMS1280>},
        {"VC 940", 21, k2400_8N1, make<TVC9x0>, "VC 920 / 940 / 960"},
    };
    return models;
}

const std::vector<TMeterModel>& HygrotecModels()
{
    static const std::vector<TMeterModel> models = {
        {"Hygrometer 8711", 10, k1200_7N1, make<THygrometer8711>, "Hygrometer 87..."},
        {"Anemometer 8903", 9, k2400_8N1, make<TAnemometer8903>, "Anemometer 89..."},
        {"Thermometer 8851", 16, k2400_8N1, thermometer1, "Thermometer 8851 / 8856"},
        {"Manometer 82...", 17, k2400_8N1, make<TManometer82xxx>},
        {"Anemometer 89...", 9, k2400_8N1, make<TAnemometer8903>},
        {"Hygrometer 87...", 10, k1200_7N1, make<THygrometer8711>},
        {"Schallpegel 89...", 17, k2400_8N1, make<TManometer82xxx>},
        {"pH/mV-Meter 86...", 17, k2400_8N1, make<TManometer82xxx>},
        {"Thermometer 8856", 18, k2400_8N1, thermometer2, "Thermometer 8851 / 8856"},
    };
    return models;
}

const std::vector<TMeterModel>& SartoriusModels()
{
    static const std::vector<TMeterModel> models = {
        {"Sartorius-Waage", 12, k1200_7O1, make<TSartoriusWaage>, "Sartorius scale"},
    };
    return models;
}

TMeterPtr CreateModelMeter(const TMeterModel& model)
{
    TMeterPtr meter = model.Make();
    meter->ComPort.SetLine(model.Line);
    return meter;
}

const TMeterModel* FirstModelOfType(int type)
{
    for (const auto* models : {&DMMModels(), &HygrotecModels(), &SartoriusModels()})
        for (const TMeterModel& m : *models)
            if (m.Type == type)
                return &m;
    return nullptr;
}

TMeterPtr CreateSerialMeter(int type)
{
    if (const TMeterModel* model = FirstModelOfType(type))
        return CreateModelMeter(*model);
    // A type without a model: the plain serial meter on its default line.
    return MakeMeter<TSerialMultimeter>();
}
